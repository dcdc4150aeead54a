/* outer /* nested */ fn hidden_one() {} */
fn after_comment() {}

const RAW: &str = r#"fn not_a_fn() { "quoted" }"#;
const RAW2: &[u8] = br##"}"# fn nope() {}"##;
const BYTES: &[u8] = b"fn nope() }";
const CH: char = '}';
const QUOTE: char = '\'';
const UNI: char = '\u{1F600}';
const BYTE: u8 = b'{';
const E: char = 'é';

fn longest<'a, 'b: 'a>(x: &'a str, y: &'b str) -> &'a str { if x.len() > y.len() { x } else { y } }

#[cfg(feature = "}")]
#[doc = "fn attr_fake() {}"]
fn after_attributes() {}

fn closures() -> impl Fn(i32) -> i32 { let f = |x: i32| -> i32 { x + 1 }; f }

fn generic<T, U>(t: T) -> U where T: Into<U>, U: Default + Clone { t.into() }

struct Wrapper<'a, T: ?Sized + 'a>(&'a T);

fn r#match() {}

struct Fields { a: HashMap<String, Vec<(u8, u8)>>, b: fn(u8, u8) -> u8, c: [u8; 4] }

lazy_static! { static ref NOT_TAGGED: u8 = 0; }

fn last() {}
