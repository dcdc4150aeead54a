" comment line
command! -nargs=1 -complete=file Edit edit <args>
com Foo echo 1
command -nargs=1
      \ -bar
      \ Bar echo
compiler gcc
comclear
comment Nope
command! _X echo
nnoremap <silent> <buffer> <F8> :Tlist<CR>
map <unique> <Leader>scdt <Plug>X
inoremap ,,, <esc>
nnoremap <nowait> <expr> gx Foo()
normal! gg
noautocmd w
nohlsearch
mapclear
map
nmap	<Tab>	:next<CR>
function! s:Setup()
  let inside = 1
  for x in [1]
  endfor
  let inside2 = 2
endfunction
function MyFunc(a)
endf
fun foo()
endfunction
function! foo#bar#baz()
endfunction
function dict.method() dict
endfunction
function! <SID>Init()
endfunction
function g:Global()
endfunction
fuzzy
let after_fuzzy = 1
augroup MyGroup
augroup END
augroup Endless
augroup end
let g:loaded_x = 1
let &tw = 80
let @a = ''
let [a, b] = [1, 2]
let v:errmsg = ''
letter = 1
let s:bar = 2
let $ENV = 'x'
let _private = 3
  command Indented echo
"  command Commented echo
