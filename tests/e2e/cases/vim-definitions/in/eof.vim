function! Unended()
  let x = 1
