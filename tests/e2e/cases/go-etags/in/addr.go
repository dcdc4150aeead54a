package net

type Addr struct {
	Port int
}

func (a *Addr) String() string { return "" }
