function! s:Local()
endfunction
function! <SID>Other()
endfunction
function Global()
endfunction
let s:x = 1
let g:y = 2
nmap x y
augroup G
