wire #5 w5;
wire # 7 w7, w8;
wire #1.5 w15;
`define
notdefined x;
output reg q;
input wire signed [3:0] a;
function integer f;
function automatic [7:0] fa;
task automatic t;
module top #(
  parameter W = 8,
  parameter D = f(1, 2)
) (
  input wire clk,
  output reg [3:0] q2, q3,
  input [1:0] sel
);
initial $display("say \"wire hidden;\" here"); wire after_string;
`define MULTI a \
  wire hidden2;
reg after_multi;
input; wire after_empty;
module sv (
  output logic [31:0] x,
  input TYPE_t tin,
  input var logic [1:0] v
);
function int count_up;
