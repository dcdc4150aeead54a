foo() {
}
function bar {
}
