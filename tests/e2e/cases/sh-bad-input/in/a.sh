bar() {
}
ÿþ junk {
 x
function cafÃ© {
function
foo(