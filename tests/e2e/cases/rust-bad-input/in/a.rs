fn before() {}
const S: &str = r#"never closed";
fn hidden() {}
