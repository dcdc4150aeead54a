function first() {}
x = "never closed;
function hidden() {}
