fn before() {}
/* open /* nested */ still open
fn hidden() {}
