function beforeComment() {}
/* never closed
function hidden() {}
