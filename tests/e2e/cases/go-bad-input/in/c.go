package c
func Before() {}
type List[T any,
func Hidden() {}
