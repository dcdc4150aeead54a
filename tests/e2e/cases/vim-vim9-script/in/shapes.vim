vim9script
# Shapes in Vim9 script
import autoload 'dist/geometry.vim'

const PI: float = 3.14159
var count = 0
final registry: dict<any> = {}
export var default_colour = 'red'
var [first, second] = [1, 2]

def Area(radius: float): float
  var local = radius * radius
  def Nested(): number
    return 1
  enddef
  return PI * local
enddef

export def Describe(s: Shape): string
  return s.Name()
enddef

def g:GlobalHelper()
enddef

export interface HasArea
  def Area(): float
  var name: string
endinterface

export abstract class Shape implements HasArea
  var name: string
  public var colour: string = 'black'
  static var made = 0
  def new(this.name)
    made += 1
  enddef
  abstract def Area(): float
  def Name(): string
    return this.name
  enddef
endclass

class Square extends Shape
  this.side: float
  def Area(): float
    return this.side * this.side
  enddef
endclass

enum Colour
  Red,
  Green
  def Hex(): string
    return '#000'
  enddef
endenum

defcompile
finally
