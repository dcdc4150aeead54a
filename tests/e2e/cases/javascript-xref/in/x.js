function first() {}

var
  spread = 1;
function
second() {}
s = "two
lines"; function third() {}
