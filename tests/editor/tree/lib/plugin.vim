" A small plugin.
let g:plugin_enabled = 1

function! s:Toggle() abort
  let g:plugin_enabled = !g:plugin_enabled
endfunction

command! PluginToggle call s:Toggle()
