command -nargs=1
function! Pending()
  let no = 1
endfunction
let after = 1
