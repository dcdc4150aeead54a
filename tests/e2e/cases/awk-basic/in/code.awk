function max(a, b) {
function spaced (x) {
  function indented(y) {
func short(z) {
function nonparen x
function	tabbed(t)
functional(q)
function (anon)
BEGIN { print max(1, 2) }
