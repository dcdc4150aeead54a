class Box<T> where T : new()
{
    void Put<U>(U x) where U : struct { }
    T item;
}
interface IRepo<T> : IBase where T : class { }
