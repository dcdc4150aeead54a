package b
func Before() {}
/* never closed
func Hidden() {}
