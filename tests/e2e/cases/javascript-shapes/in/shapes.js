// function commented(a) {}
/* function alsoCommented() {} */
function validFunctionTwo(a,b) {}
function validFunctionTwo() {}
function Shape() { this.x = 0;
  this.area = function() { return this.x; }
}
Shape.prototype.draw = function() { var local = 1; }
Shape.prototype = { 'move' : function(dx) {}, size : function() {}, "grow" : function(f) {} }
var g1 = 1;
var g2;
var f2 = validFunctionTwo;
function hasLocals() { var inner = 2; var inner2; }
var D2A = function theAdd(a, b) { return a+b; }
var D3 = new Function("a", "b", "return a+b;");
var O = new Object();
a.b.c = function() {}
FUNCTION Upper() {}
function Box() { this.size = function() { var half = function() {}; }; }
