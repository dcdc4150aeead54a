bar() {
}
ÿþ() {
 x
function
foo(