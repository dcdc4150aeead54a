package a
func Before() {}
var s = `never closed
func Hidden() {}
