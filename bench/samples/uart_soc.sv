// A small UART-based system: a package of shared types, an interface with
// modports, a transmitter module, a testbench class hierarchy and a program.
`timescale 1ns / 1ps
`define UART_DATA_BITS 8

package uart_pkg;
  localparam int unsigned DataBits = `UART_DATA_BITS;
  parameter int Baud = 115200;

  typedef enum logic [1:0] {
    IDLE,
    START,
    DATA = 2'd2,
    STOP
  } tx_state_e;

  typedef struct packed {
    logic [DataBits-1:0] data;
    logic                parity;
  } frame_t;

  typedef logic [DataBits-1:0] byte_t;

  function automatic logic parity_of(input byte_t b);
    return ^b;
  endfunction

  task automatic wait_cycles(input int n);
    repeat (n) #1;
  endtask
endpackage : uart_pkg

interface uart_if (input logic clk);
  logic tx;
  logic rx;
  logic busy;

  modport host (output tx, input rx, input busy);
  modport device (input tx, output rx, output busy);
endinterface : uart_if

module uart_tx
  import uart_pkg::*;
#(
  parameter int ClkPerBit = 16,
  localparam int CountWidth = $clog2(ClkPerBit)
) (
  input  logic   clk,
  input  logic   rst_n,
  input  byte_t  data_i,
  input  logic   valid_i,
  output logic   ready_o,
  output logic   tx_o
);
  tx_state_e state, state_next;
  logic [CountWidth-1:0] count;
  logic [2:0] bit_idx;
  frame_t frame;
  wire  start_bit = 1'b0;
  bit   sending;
  int   sent_total;

  always_ff @(posedge clk or negedge rst_n) begin
    if (!rst_n) begin
      state <= IDLE;
      count <= '0;
    end else begin
      state <= state_next;
      count <= count + 1'b1;
    end
  end

  always_comb begin
    state_next = state;
    unique case (state)
      IDLE:  if (valid_i) state_next = START;
      START: state_next = DATA;
      DATA:  if (bit_idx == 3'd7) state_next = STOP;
      STOP:  state_next = IDLE;
      default: state_next = IDLE;
    endcase
  end

  assign ready_o = (state == IDLE);
  assign tx_o = (state == START) ? start_bit : frame.data[bit_idx];

  function automatic logic [2:0] next_index(input logic [2:0] i);
    return i + 3'd1;
  endfunction
endmodule : uart_tx

class uart_item;
  rand bit [7:0] payload;
  rand bit       corrupt;
  static int     created = 0;
  local string   tag_name;

  constraint c_rare { corrupt == 1'b0; }

  function new(string name = "item");
    tag_name = name;
    created++;
  endfunction

  virtual function string describe();
    return $sformatf("%s: %02x", tag_name, payload);
  endfunction

  extern function void print();
endclass : uart_item

function void uart_item::print();
  $display("%s", describe());
endfunction

virtual class uart_sequence #(type ITEM = uart_item);
  ITEM items[$];
  protected int limit = 16;
  pure virtual task body();
  function int size();
    return items.size();
  endfunction
endclass

class burst_sequence extends uart_sequence #(uart_item);
  int unsigned length = 4;
  virtual task body();
    uart_item it;
    repeat (length) begin
      it = new("burst");
      items.push_back(it);
    end
  endtask
endclass

program automatic uart_test (uart_if.host bus);
  burst_sequence seq;
  initial begin
    seq = new();
    seq.body();
  end
endprogram

module uart_top;
  logic clk = 0;
  uart_if bus (.clk(clk));
  uart_pkg::byte_t data;
  uart_tx #(.ClkPerBit(8)) u_tx (
    .clk(clk), .rst_n(1'b1), .data_i(data), .valid_i(1'b0),
    .ready_o(), .tx_o(bus.tx)
  );
  uart_test test (.bus(bus));
  always #5 clk = ~clk;
endmodule
