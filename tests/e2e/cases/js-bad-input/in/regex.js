function first() {}
var r = /unterminated [ class
function second() {}
