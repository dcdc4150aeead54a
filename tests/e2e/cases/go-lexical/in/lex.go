//go:build linux && (amd64 || arm64)
// +build linux

//go:generate stringer -type=Op
package lex

/* type Hidden struct{}
func hidden() {} */

const raw = `line one
func NotAFunc() {
type NotAType int
`

var r1, r2 = '}', '`'
var s = "func \"nope\"() { `"
var path = "a/b"

func After() {} // func Comment()

var x = 1 /* a
comment */ var y = 2

type Set[T comparable] map[T]struct{}

type Arr [4]struct{ a int }

func (s *Set[T]) Add(v T) {}

func Pair() struct{ A, B int } { return struct{ A, B int }{} }

func Asm(x int) int

type Number interface {
	~int | ~float64
	String() string
}
