wire before_string;
initial $display("never closed);
wire hidden;
