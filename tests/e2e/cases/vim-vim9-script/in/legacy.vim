" a legacy script keeps its rules
const g:loaded_legacy = 1
let s:var = 1
function! s:Setup()
  var inside = 1
endfunction
def Vim9Func()
enddef
