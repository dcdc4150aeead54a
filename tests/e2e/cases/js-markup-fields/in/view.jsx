import React from 'react'
export function App({ items }) {
  const title = <h1 className="t">Don't {items.length > 1 ? 'many' : "one"}</h1>
  return (
    <ul>
      {items.map(item => <li key={item.id}>{item.name} it's </li>)}
      <Fragment><></></Fragment>
    </ul>
  )
}
const Button = (props) => <button onClick={() => props.go()}>/ go</button>
function afterMarkup() {}
