package e
var s = "unterminated
func After() {}
var r = '\
const C = 1
}}}) type T int
