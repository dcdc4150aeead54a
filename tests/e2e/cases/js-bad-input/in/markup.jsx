function first() {}
const v = <div attr="x>
function hidden() {}
