fn before() {}
}}}) fn after_closes() {}
const C: char = '\
;
fn after_char() {}
struct T { a: u8,
