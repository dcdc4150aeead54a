vim9script
# Editor tools: a Vim9 script with every kind of definition.

const MAX_ENTRIES: number = 100
final history: list<string> = []
var counter = 0
export var default_mode = 'normal'

export def Record(entry: string)
  if len(history) >= MAX_ENTRIES
    remove(history, 0)
  endif
  add(history, entry)
  counter += 1
enddef

def FormatEntry(entry: string): string
  def Pad(text: string): string
    return ' ' .. text
  enddef
  return Pad(entry)
enddef

export interface Formatter
  def Format(text: string): string
endinterface

export abstract class BaseFormatter implements Formatter
  var name: string
  static var instances = 0

  def new(this.name)
    instances += 1
  enddef

  abstract def Format(text: string): string

  def Name(): string
    return this.name
  enddef
endclass

class UpperFormatter extends BaseFormatter
  def Format(text: string): string
    return toupper(text)
  enddef
endclass

enum Mode
  Normal,
  Insert,
  Visual
endenum

augroup EditorTools
  autocmd!
  autocmd BufWritePost * Record(expand('<afile>'))
augroup END

command! -nargs=0 ToolsHistory echo history
nnoremap <silent> <Leader>th <ScriptCmd>ToolsHistory<CR>
