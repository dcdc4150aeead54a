main () {
