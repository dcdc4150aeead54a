import type { Base } from './base'
export interface Point<T extends number = number> extends Base {
  readonly x: T
  y?: T;
  move(dx: T): void
  <U>(arg: U): U
  [key: string]: unknown
}
export type Pair<K, V> = { key: K; value: V }
type Union =
  | 'a'
  | 'b'
export const enum Color { Red = 1, Green, 'Blue' }
enum Flags { A = 1 << 0, B = A | 2 }
namespace Outer.Inner {
  export function helper(): string { return '' }
  export const limit = 10
}
declare module 'lib' {
  export function load(path: string): Promise<void>
}
export abstract class Shape<T> implements Drawable {
  private readonly id: number = 0
  protected static registry = new Map<string, Shape<any>>()
  constructor(private name: string, public size?: number) { super() }
  abstract area(): number
  @memo() get label(): string { return this.name }
  render<U extends T>(arg: U): { ok: boolean } { return { ok: true } }
  onClick = (e: Event): void => {}
}
export function overloaded(a: string): string
export function overloaded(a: number): number
export function overloaded(a: any) { return a }
const typed = <T,>(v: T): T => v
let count: number = 0, label = 'x' as const
const checked = { a: 1 } satisfies Record<string, number>
function afterAll(x: Array<Map<string, number>>): void {}
