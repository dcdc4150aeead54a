wire before_comment;
/* never closed
wire hidden;
