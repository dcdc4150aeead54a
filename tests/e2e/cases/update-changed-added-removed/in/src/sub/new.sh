fresh() { :; }
