package shapes_pkg;
  typedef enum {RED, GREEN = 3} colour_e;
  localparam int Sides = 4;
endpackage
interface bus_if (input logic clk);
  logic [7:0] data;
  modport host (output data), dev (input data);
endinterface
class shape;
  rand int size;
  extern function void draw();
  virtual task grow(input int by);
  endtask
endclass
function void shape::draw();
  int steps;
endfunction
module top #(int W = 8) (bus_if.host bus, output shapes_pkg::colour_e c);
  shape s1, s2;
  sub u_sub (.clk(bus.clk));
  (* keep *) wire \bus$x ;
  always_comb begin
    c = shapes_pkg::RED;
  end
endmodule
