fn before() {}
struct S<T: Into<Vec<u8>>, U;
fn after() {}
impl<T Foo for Bar {}
fn last() {}
