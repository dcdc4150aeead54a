wire before_range;
reg [7:0 hidden;
wire hidden2;
