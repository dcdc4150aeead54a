class Cache {
    Dictionary<string, int> d;
    List<List<int>> nested;
    public enum Mode { On, Off }
}
