//! A bounded queue.
#![allow(dead_code)]

use std::collections::VecDeque;
use std::fmt;

mod tests;

pub const DEFAULT_CAPACITY: usize = 64;
static mut DROPPED: u64 = 0;

/// Errors of the queue.
#[derive(Debug, Clone, PartialEq)]
pub enum QueueError {
    Full { capacity: usize },
    Closed,
    Io(std::io::Error),
    Code = 3,
}

pub type Result<T> = std::result::Result<T, QueueError>;

pub struct Queue<T, const N: usize = 8>
where
    T: Clone + Send,
{
    items: VecDeque<T>,
    pub capacity: usize,
    pub(crate) closed: bool,
}

pub struct Ticket(pub u64);

pub union Slot {
    word: u64,
    pub bytes: [u8; 8],
}

pub trait Sink<T>: Send {
    type Error;
    const LIMIT: usize = 16;
    fn push(&mut self, item: T) -> std::result::Result<(), Self::Error>;
    fn flush(&mut self) {}
}

impl<T: Clone + Send, const N: usize> Queue<T, N> {
    pub fn new(capacity: usize) -> Self {
        Queue { items: VecDeque::with_capacity(capacity), capacity, closed: false }
    }

    fn is_full(&self) -> bool {
        self.items.len() >= self.capacity
    }
}

impl<T, const N: usize> Sink<T> for Queue<T, N>
where
    T: Clone + Send,
{
    type Error = QueueError;

    fn push(&mut self, item: T) -> Result<()> {
        if self.is_full() {
            return Err(QueueError::Full { capacity: self.capacity });
        }
        self.items.push_back(item);
        Ok(())
    }
}

impl fmt::Display for QueueError {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "queue error")
    }
}

pub mod metrics {
    pub struct Counter {
        pub hits: u64,
    }

    impl Counter {
        pub const ZERO: Counter = Counter { hits: 0 };
        pub fn bump(&mut self) { self.hits += 1; }
    }
}

#[macro_export]
macro_rules! queue {
    ($($x:expr),*) => {{ let mut q = $crate::Queue::new(8); $(q.push($x);)* q }};
}

macro_rules! helper {
    () => {};
}

pub async fn drain<T>(q: &mut Queue<T>) -> Vec<T>
where
    T: Clone + Send,
{
    q.items.drain(..).collect()
}

extern "C" {
    fn abort() -> !;
    static errno: i32;
}

unsafe impl Send for Slot {}
