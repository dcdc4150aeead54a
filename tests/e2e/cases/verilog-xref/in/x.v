module m;
wire a,
     b;
