s = "a\"b"; function afterDouble() {}
t = 'it\'s'; function afterSingle() {}
u = "back\\"; function afterBackslash() {}
function outer() {
  function helper() {}
}
function helper() {}
var o = { plain: 1, nested: { 'x': 2 }, list: [1, 2], call: f(3, 4), 'quoted': function() {} };
function Widget() {
  var opts = { 'a': function() {} };
  this.render = function() {};
}
var re = /["']/g; function afterRegex() {}
var half = total / 2; var quote = "/"; function afterDivision() {}
if (a) { function inIf() {} }
while (b) { var inWhile = function() {}; }
function Outer() { if (x) { this.m = function() {}; } }
function outer3() { function helper3() { a = 1; b.c = function() {}; } }
