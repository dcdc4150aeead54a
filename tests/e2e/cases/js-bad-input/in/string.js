function first() {}
let s = "never closed
function hidden() {}
