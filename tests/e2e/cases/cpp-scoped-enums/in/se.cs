enum Level : byte { Low, High }
