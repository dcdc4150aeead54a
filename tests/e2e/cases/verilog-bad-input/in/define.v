wire before_define;
`define