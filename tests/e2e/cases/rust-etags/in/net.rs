pub mod net {
    pub struct Addr { pub port: u16 }
    impl Addr { pub fn new() -> Self { Addr { port: 0 } } }
}
macro_rules! m { () => {} }
