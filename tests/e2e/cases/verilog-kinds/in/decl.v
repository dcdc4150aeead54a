module counter (clk, reset);
input clk, reset;
reg [7:0] count = 0, total;
`define WIDTH 8
`define (x) y
parameter SIZE = 4, DEPTH = 16;
wire #(2) w;
assign x = y; wire z;
Wire nope;
event ev;
function [7:0] fn;
task tk;
specparam sp = 1;
integer i1; real r1; realtime rt1; time tm1;
supply0 gnd; supply1 vdd; tri t_a; tri0 t0; tri1 t1;
triand ta; trior to1; trireg tr; wand wa; wor wo;
inout io;
output out1;
// wire commented;
/* wire commented2; */
reg /* comment */ afterComment;
wire afterFormFeed;
wire afterVtab;
