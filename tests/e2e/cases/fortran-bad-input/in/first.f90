module first
  character(len=3) :: s = 'abc