function first() {}
/* never closed
function hidden() {}
