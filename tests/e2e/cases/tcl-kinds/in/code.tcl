# procs and classes
proc foo {a b} {
proc   spaced {} {
proc
proc2 notproc {}
proc ::ns::f {} {}
  # proc commented {}
itcl::class Stack {
    public method push {x} {
    private method  run {} {
    protected method pop {} {
    private methodology x
    public variable size
    public method
    method bare {} {}
}
class Queue {
classy notclass
	proc indented {} {}
