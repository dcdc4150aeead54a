function beforeBlock() {}
function open() { var x = 1;
