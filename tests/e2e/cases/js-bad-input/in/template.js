function first() {}
const t = `open ${x} and ${ {a: `nested
function hidden() {}
